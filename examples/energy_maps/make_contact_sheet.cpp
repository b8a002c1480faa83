// make_contact_sheet OUTPUT PICTURE LABEL [PICTURE LABEL]...
//
// Puts the pictures side by side, each labelled underneath, and writes the sheet in the
// format of OUTPUT's extension. A missing font leaves the labels out, with a warning.
#include "contact_sheet.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: make_contact_sheet OUTPUT PICTURE LABEL [PICTURE LABEL]...\n");
        return 2;
    }
    std::vector<qel::imaging::SheetPicture> pictures;
    for (int i = 2; i + 1 < argc; i += 2)
        pictures.push_back({argv[i], argv[i + 1]});
    std::string error, warning;
    const bool written = qel::imaging::writeContactSheet(pictures, argv[1], &error, &warning);
    if (!warning.empty())
        std::fprintf(stderr, "make_contact_sheet: warning: %s\n", warning.c_str());
    if (!written) {
        std::fprintf(stderr, "make_contact_sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
