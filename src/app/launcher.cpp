// The program a user and git start: it prints a level's rows for git's
// textconv itself, with no Qt to load, since git starts one process for each
// level it shows; for everything else it becomes the editor proper, the
// same process with the same arguments.
#include "level/level.h"
#include "level/level_diff.h"
#include "level/level_file.h"
#include "level/output_stream.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The editor proper: beside this program in the build tree, in libexec once installed.
std::string editor_path() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/'));
    for (const std::string candidate : {folder + "/nibblor-editor-qt", folder + "/" NIBBLOR_INSTALLED_EDITOR})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return {};
}

// --textconv FILE: the rows of a level that reads; anything else is the editor's to say.
bool textconv(const char *file) {
    std::string bytes;
    try {
        bytes = read_file_bytes(file);
    } catch (const LevelFileError &) {
        return false; // the editor says why, in the user's language
    }
    std::string out;
    try {
        out = level_rows(read_level(bytes));
    } catch (const LevelFileError &) {
        out = bytes; // no level: git shows the file as it is
    }
    // A write that fails leaves it to the editor, which fails too and says why in the user's language.
    return write_all(STDOUT_FILENO, out) == 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // Past a file-size limit a write fails (and the editor says why) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc == 3 && !std::strcmp(argv[1], "--textconv") && argv[2][0] != '-' && textconv(argv[2])) return 0;
    const std::string editor = editor_path();
    if (editor.empty()) {
        std::fprintf(stderr, "nibblor-editor: the editor's program (nibblor-editor-qt) is missing beside %s\n", argv[0]);
        return 127;
    }
    ::execv(editor.c_str(), argv);
    std::fprintf(stderr, "nibblor-editor: %s: %s\n", editor.c_str(), std::strerror(errno));
    return 127;
}
