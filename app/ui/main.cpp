/*
 * Passes the command line to programMain() and returns its exit status.
 */
#include "ui/program.h"

int main(int argc, char** argv) {
    return velmora::ui::programMain(argc, argv);
}
