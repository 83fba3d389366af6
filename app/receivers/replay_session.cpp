/*
 * Ties the one running replay to the lifetime of this object. The constructor starts it and the
 * destructor stops it; the methods between fetch it through runningReplay and do nothing when
 * there is none.
 */
#include "receivers/replay_session.h"

#include "receivers/instrument_reference.h"

namespace velmora::receivers {

ReplaySession::ReplaySession(const std::string& path) {
    recording::startReplay(path);
}

ReplaySession::~ReplaySession() {
    // The callbacks go first, so that a replay still held elsewhere cannot reach an instrument or
    // a message target that is gone.
    detach();
    recording::stopReplay();
}

SoundInputFactory ReplaySession::soundInput(bool paced) const {
    return [paced] { return recording::makeSoundInput(paced); };
}

std::vector<double> ReplaySession::recordedLos() const {
    std::vector<double> los;
    if (const std::shared_ptr<recording::ReplayReceiver> replay = recording::runningReplay()) {
        // One entry for each capture in the metadata's order, repeats included.
        for (const recording::Capture& capture : replay->metadata().captures)
            los.push_back(capture.frequencyHz);
    }
    return los;
}

void ReplaySession::attach(Instrument& instrument, MessageSink messages) {
    if (const std::shared_ptr<recording::ReplayReceiver> replay = recording::runningReplay()) {
        replay->setReference(referenceOf(instrument));
        replay->setMessageSink(std::move(messages));
    }
}

void ReplaySession::detach() {
    if (const std::shared_ptr<recording::ReplayReceiver> replay = recording::runningReplay()) {
        replay->setReference(nullptr);
        replay->setMessageSink(nullptr);
    }
}

}  // namespace velmora::receivers
