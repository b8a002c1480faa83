// A library whose start-up code ends the process, as a broken plug-in's may: what the host
// printed before loading it must be out.
#include <cstdlib>

__attribute__((constructor)) static void endTheProcess() {
    std::abort();
}
