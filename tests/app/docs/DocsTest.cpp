// The docs stay true: every path they name exists and every command they show runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "app/support/Files.h"
#include "app/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

// The repository root, taken as the parent of the assets folder; canonicalising removes the "..".
const fs::path Root = fs::weakly_canonical(fs::path(CINEMA_ASSETS_DIR) / "..");
// Top-level folders that mark a backticked word as a repository path. Other text with a slash in
// it, such as `and/or`, is ignored because its first part is not listed here.
const std::set<std::string> Folders = {"app",  "assets",  "bench", "debug",   "docs", "engine",
                                       "game", "scripts", "tests", "toolkit", "tools"};

struct Page {
    fs::path file;
    std::string text;
};

// The README plus the Markdown files at any depth under docs.
std::vector<Page> Pages() {
    std::vector<fs::path> files = {Root / "README.md"};
    for (const auto& e : fs::recursive_directory_iterator(Root / "docs"))
        if (e.path().extension() == ".md") files.push_back(e.path());
    std::vector<Page> pages;
    for (const auto& f : files)
        pages.push_back({f, AppTest::Slurp(f)});
    return pages;
}

// The fenced blocks of a page with the given language tag, one command line each.
std::vector<std::string> Commands(const std::string& text, const std::string& language) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    // `wanted` is worked out before `inside` flips, so an opening "```sh" sets it and the closing
    // fence clears it. The tag must match exactly: a block tagged "bash" gives nothing when "sh"
    // is asked for.
    bool inside = false, wanted = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            wanted = !inside && line.substr(3) == language;
            inside = !inside;
        } else if (inside && wanted && !line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// Adds a non-fatal failure, so one run lists the broken references of all pages instead of
// stopping at the first.
void Report(const Page& page, const std::string& what) {
    ADD_FAILURE() << fs::relative(page.file, Root).string() << ": " << what;
}

TEST(Docs, EveryNamedPathAndLinkExists) {
    const std::regex code("`([A-Za-z0-9_.\\-]+/[A-Za-z0-9_.\\-/]*)`");
    // The first group may not contain '#' or ':', so web addresses and links within the same page
    // do not match. A section suffix is split off: "](usage.md#keys)" yields "usage.md".
    const std::regex link("\\]\\(([^)#:]+)(#[^)]*)?\\)");
    int paths = 0;
    for (const Page& page : Pages()) {
        for (std::sregex_iterator it(page.text.begin(), page.text.end(), code), end; it != end; ++it) {
            const std::string path = (*it)[1];
            if (!Folders.contains(path.substr(0, path.find('/')))) continue;
            ++paths;
            if (!fs::exists(Root / path)) Report(page, "names `" + path + "`, which does not exist");
        }
        for (std::sregex_iterator it(page.text.begin(), page.text.end(), link), end; it != end; ++it) {
            ++paths;
            // Links resolve against the folder of the page they stand in, unlike the backticked
            // paths, which start at the root.
            if (!fs::exists(page.file.parent_path() / (*it)[1].str()))
                Report(page, "links to " + (*it)[1].str() + ", which does not exist");
        }
    }
    // Guards against passing with nothing checked, should a pattern or the page search stop
    // matching.
    EXPECT_GT(paths, 30) << "the docs name paths in backticks; did the pattern stop finding them?";
}

TEST(Docs, EveryShownCommandRunsOrItsProgramExists) {
    // The pages' example folder under /tmp is shared by every checkout on the machine; each run takes a
    // fresh one of its own, so a saved level left there by another run cannot leak into this one.
    const std::string shared = "/tmp/cinema-docs-run";
    // The process id keeps runs going on at the same time in separate folders.
    const fs::path own = fs::temp_directory_path() / ("cinema-docs-run-" + std::to_string(::getpid()));
    fs::remove_all(own);
    int run = 0;
    for (const Page& page : Pages()) {
        for (std::string command : Commands(page.text, "sh")) {
            const std::string built = "build/debug/cinema";
            // The docs show the debug build's path; the executable under test takes its place,
            // quoted in case its path has spaces.
            if (command.rfind(built, 0) == 0)
                command = "'" + std::string(CINEMA_EXE) + "'" + command.substr(built.size());
            // The search resumes after the inserted text. The new folder's name itself begins with
            // "cinema-docs-run", so searching again from the same spot could match the replacement
            // and loop forever.
            for (size_t at = command.find(shared); at != std::string::npos;
                 at = command.find(shared, at + own.string().size()))
                command.replace(at, shared.size(), own.string());
            // Commands start in the root, as the pages' relative paths assume, and without display
            // variables, so they have to work with no desktop session.
            const auto r = AppTest::RunCommand("cd '" + Root.string() +
                                               "' && env -u DISPLAY -u WAYLAND_DISPLAY " + command);
            ++run;
            if (r.exitCode != 0)
                Report(page,
                       "`" + command + "` exited with " + std::to_string(r.exitCode) + ":\n" + r.output);
        }
        // Blocks tagged "bash" are not run; only the first word of each part is looked up. "cmake
        // --build x && ctest" becomes two parts and checks cmake and ctest.
        for (const std::string& line : Commands(page.text, "bash")) {
            std::istringstream parts(std::regex_replace(line, std::regex("&&|\\|\\||;"), "\n"));
            std::string part;
            while (std::getline(parts, part)) {
                std::istringstream words(part);
                std::string program;
                words >> program;
                if (program.empty() || program.rfind("build/", 0) == 0) continue; // made by the build
                // A program with a slash is a file in the repository; a bare name is looked up by
                // the shell on its search path.
                const bool found = program.find('/') != std::string::npos
                                       ? fs::exists(Root / program)
                                       : AppTest::RunCommand("command -v '" + program + "'").exitCode == 0;
                if (!found) Report(page, "shows `" + line + "`, but there is no program " + program);
            }
        }
    }
    EXPECT_GT(run, 2);
    fs::remove_all(own);
    // A shown file name made of the shared folder's name plus ".jsonl" is rewritten to a file
    // beside the folder, which the recursive removal does not reach.
    fs::remove(own.string() + ".jsonl");
}

} // namespace
