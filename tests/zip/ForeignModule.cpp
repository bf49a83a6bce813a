// A loadable module without the unzip library's entry points, standing for a foreign file of that name.
extern "C" __attribute__((visibility("default"))) int ForeignEntry() { return 1; }
