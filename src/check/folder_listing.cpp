// Folder listing in natural order.
#include "check/folder_listing.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

// Orders names by the numbers in them and expands folders into their level files in that order.
// with_folders_listed keeps the order of the given names and replaces a folder in place;
// list_folder collects its entries, sorts them with natural_less and appends files before
// subfolders.
bool natural_less(const std::string &a, const std::string &b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Leading zeros aside, the longer run is the larger number.
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            // The last digit is kept even if it is zero, so "0" and "00" compare as equal numbers.
            // For "level2" and "level10" the runs are 1 and 2 digits long, which settles it
            // without converting, so no number can overflow.
            std::size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            if (ei - si != ej - sj) return ei - si < ej - sj;
            const int order = a.compare(si, ei - si, b, sj, ej - sj);
            if (order != 0) return order < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i, ++j;
    }
    // One name has ended here, so the one with nothing left comes first: "level" before "level2".
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    return a < b; // "level02" and "level2" still in one order
}

namespace {

bool is_folder(const std::string &name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends to out, so the recursive calls add each subfolder's files after those already listed.
void list_folder(const std::string &folder, bool recursive, std::vector<std::string> &out) {
    DIR *dir = ::opendir(folder.c_str());
    if (!dir) return out.push_back(folder); // its error is reported as the file's
    std::vector<std::string> files, folders;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue; // hidden, and a save's temporary files
        const std::string path = prefix + name;
        // Tested before the extension, so a folder named like a level file is not listed as one.
        if (is_folder(path)) {
            if (recursive) folders.push_back(path);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) {
            files.push_back(path);
        }
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), natural_less);
    std::sort(folders.begin(), folders.end(), natural_less);
    out.insert(out.end(), files.begin(), files.end());
    for (const std::string &sub : folders) list_folder(sub, recursive, out);
}

} // namespace

std::vector<std::string> with_folders_listed(const std::vector<std::string> &names, bool recursive) {
    std::vector<std::string> out;
    for (const std::string &name : names) {
        if (is_folder(name)) list_folder(name, recursive, out);
        else out.push_back(name);
    }
    return out;
}
