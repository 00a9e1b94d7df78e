// Libraries that keep memory in their own globals until the process ends (FFTW's planner inside
// the bundle, the X libraries JUCE opens for its windows) would show up as leaks under
// LeakSanitizer once unloaded, which hides what our own code loses. The test programs that open
// windows or load the bundle therefore never unload a library: every dlclose is a no-op.
extern "C" int dlclose (void*)
{
    return 0;
}
