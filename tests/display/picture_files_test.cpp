/*
 * Clicks the picture menu items with a file name prepared in the fake host, then checks which
 * picture the host was asked to save, under which name, and what the user is told. A cancelled
 * dialog and a failed write take the same route but end without a save or with a message.
 */
#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using velmora::WindowPicture;

class PictureFiles : public MainWindowTest {
  protected:
    PictureFiles() { load(); }
};

TEST_F(PictureFiles, EachItemSavesItsPictureToTheChosenFile) {
    struct Case {
        const char* item;
        const char* chosen;
        WindowPicture picture;
        const char* saved;
    };
    // ".png" is added when the file name has no extension. ".PNG" counts as one and keeps its
    // case, while the dot in the folder "trace.v2" does not count.
    const Case cases[] = {
        {"menuSaveWindowPng", "/tmp/window.png", WindowPicture::Window, "/tmp/window.png"},
        {"menuSaveChartPng", "/tmp/chart", WindowPicture::Chart, "/tmp/chart.png"},
        {"menuSaveWaterfallPng", "/tmp/fall.PNG", WindowPicture::Waterfall, "/tmp/fall.PNG"},
        {"menuSaveChartPng", "/tmp/trace.v2/chart", WindowPicture::Chart,
         "/tmp/trace.v2/chart.png"},
    };
    for (const Case& c : cases) {
        // The host is shared by all cases, so earlier pictures must go before the size is checked.
        host.pictures.clear();
        host.nextFile = c.chosen;
        panel->click(c.item);
        ASSERT_EQ(host.pictures.size(), 1u) << c.item;
        EXPECT_EQ(host.pictures[0].first, c.picture) << c.item;
        EXPECT_EQ(host.pictures[0].second, c.saved) << c.item;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PictureFiles, CancellingTheDialogSavesNothing) {
    // An empty optional stands for a cancelled dialog, which is no error and so gives no message.
    host.nextFile.reset();
    panel->click("menuSaveWindowPng");
    EXPECT_TRUE(host.pictures.empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PictureFiles, AFileThatCannotBeWrittenIsReported) {
    host.nextFile = "/no-such-folder/chart.png";
    // The host's error text must reach the message unchanged, after the full path.
    host.pictureError = "No such file or directory";
    panel->click("menuSaveChartPng");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The picture could not be saved to /no-such-folder/chart.png: No such file or "
              "directory");
    EXPECT_EQ(host.messages[0].icon, velmora::MessageIcon::Exclamation);
}

}  // namespace
}  // namespace apptest
