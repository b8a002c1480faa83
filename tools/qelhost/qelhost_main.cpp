// qelhost: the batch host (see batch_program.h) with the product's own commands.
#include "batch_program.h"
#include "tool_commands.h"

int main(int argc, char** argv) {
    return qel::batch::runBatchHost(argc, argv, qel::batch::registerToolCommands);
}
