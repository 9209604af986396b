// Built with the updater's code inside it, as the goal-list program is: prints "loaded" when the
// http transport module loads, or why not.
#include "HttpTransport.h"

#include <cstdio>

int main() {
    std::string error;
    const auto transport = updater::makeHttpTransport(error);
    std::printf("%s\n", transport ? "loaded" : error.c_str());
    return transport ? 0 : 1;
}
