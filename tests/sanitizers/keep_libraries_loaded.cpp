// Linked into the test programs of a sanitizer build: dlclose leaves every library loaded until
// the program ends. LeakSanitizer reports at exit; a block allocated by a library that was unloaded
// before (a Qt plugin, the graphics driver it loaded) shows as "<unknown module>" and no
// suppression can name it, while a block a kept library's globals still hold is no leak at all.
// The libraries' own clean-up runs at exit instead. Visible, as the build hides symbols by default.
extern "C" __attribute__((visibility("default"))) int dlclose(void* /*library*/) {
    return 0;
}
