// Plug-in code relying on the C library the host's headers bring in: <string.h> through
// MDataHandle.h, <stdio.h> through MObject.h, <sys/types.h> and <sys/stat.h> through MTypes.h.
#include <maya/MDataHandle.h>
#include <maya/MString.h>

// A line about the file a string attribute names, if it is a regular file.
bool describeFile(MDataHandle& handle, char* line, size_t size) {
    const char* name = handle.asString().asChar();
    if (strlen(name) == 0 || strcmp(name, "-") == 0) return false;
    struct stat status;
    if (stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    off_t bytes = status.st_size;
    FILE* file = fopen(name, "rb");
    if (file == NULL) return false;
    fclose(file);
    snprintf(line, size, "%s: %ld bytes", name, static_cast<long>(bytes));
    return true;
}
