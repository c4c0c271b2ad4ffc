// `k8shell serve`: the browser console on an embedded HTTP server, and
// `k8shell serve --check-frames`, which opens and renders every registered
// frame headless.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace k8shell::serve {

// argv[0] is "serve"; answers the process's exit code.
int ServeMain(int argc, char** argv);

// Opens every registered frame of the loaded packages on a fresh database
// after "setup all", renders it and prints its class, caption and the
// controls drawn as placeholders; answers 1 when a frame failed to open or
// render, else 0.
int CheckFrames(const std::string& packageFolder, std::ostream& out);

// The page's own files, built into the program: "/", "/console.js",
// "/console.css". Answers false for another path.
bool StaticAsset(std::string_view path, std::string& body, std::string& contentType);

}  // namespace k8shell::serve
