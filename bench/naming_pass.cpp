// The naming pass alone over a folder of camera files, for bench/run_naming_bench.sh: collects
// the files whose extensions are listed, then times CDcimList::NameFiles and prints the seconds
// and the number of files that got a time of their own.
//
//   naming_pass FOLDER PICTURE_LIST VIDEO_LIST [REPEAT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/dcim_list.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: naming_pass FOLDER PICTURE_LIST VIDEO_LIST [REPEAT]\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    const int repeat = argc > 4 ? std::atoi(argv[4]) : 1;
    tavio::CDcimList list;
    list.SetImageExtensions(argv[2]);
    list.SetVideoExtensions(argv[3]);
    list.CollectFolders(folder, nullptr);
    double best = 1e9;
    for (int r = 0; r < repeat; ++r) {
        const auto start = std::chrono::steady_clock::now();
        list.NameFiles("%y%m%d_%H%M%S", "%o", "/pics/%Y/%m%d/", "/thumbs/", "/videos/%Y/", nullptr,
                       0, 1);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    int dated = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        dated += list.GetAt(i).shot_time != list.GetAt(i).file_time;
    std::printf("%d files, %d with their own time, best of %d: %.4f s\n", list.GetCount(), dated,
                repeat, best);
    return 0;
}
