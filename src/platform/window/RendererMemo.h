#pragma once
// A machine whose OpenGL runs on the processor (Mesa's llvmpipe: a virtual machine, Xvfb, no GPU
// driver) is told apart by making an OpenGL renderer and asking it, which costs a start tens of
// milliseconds and tens of megabytes it never gives back. The finding is kept in the data folder,
// so later starts go straight to the software renderer. Deleting the file makes the next start look
// again (after a graphics driver is installed, say).
namespace platform::window {

// Before the renderer is made: when an earlier start found processor OpenGL, asks SDL for its
// software renderer with the window's framebuffer unaccelerated. True when it did.
bool UseRememberedSoftwareRenderer();

// After the renderer is made: remembers that OpenGL runs on the processor here.
void RememberProcessorGl();

}  // namespace platform::window
