// A module with the export a control-panel applet has, for the library-loading tests.
extern "C" long CPlApplet(void*, unsigned message, long, long) { return message == 8 ? 42 : 0; }
