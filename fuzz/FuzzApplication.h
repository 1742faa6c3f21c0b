#pragma once

// The application a fuzz target runs in: Qt's offscreen platform, the tests' pinned fonts and
// the class library's application object, created once and kept for the whole run.
namespace FuzzApplication {

// Creates the application on the first call; later calls do nothing.
void Start();

} // namespace FuzzApplication
