// A loadable library that is not a control library: it exports no control entry points.
extern "C" int velmora_fixture_marker() {
    return 1;
}
