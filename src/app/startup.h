// The program's entry: sets up the application and loads the first window.
#pragma once

namespace app {

int runProgram(int argc, char** argv);

} // namespace app
