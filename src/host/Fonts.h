#pragma once
// The program's fonts. The window and its controls name the classic desktop's faces
// ("MS Sans Serif", "Verdana"); one set-up maps them to the closest faces installed, so
// the window, the form designer and the galleries draw every caption with the same face.
namespace host {

// Installs the substitutes once per process; later calls do nothing.
void InstallProgramFonts();

}  // namespace host
