// A library without the plug-in exports, to check the host refuses it.
extern "C" __attribute__((visibility("default"))) int qelNotAPlugin() {
    return 1;
}
