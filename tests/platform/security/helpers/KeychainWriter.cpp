// One of several writers of one keychain key at once, for the Secret Service tests.
//
//   keychain_writer <service> <account> <value> <barrier read fd> <barrier write fd>
//
// Opens the Secret Service, closes its copy of the barrier's write end and prints "ready"; once
// the barrier's read end comes to its end (the test closed the last write end, so every writer
// goes at the same moment) it sets the value as the keychain wrapper does (an add, and an update
// when the item exists) and prints the status.
#include "security/Keychain.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace security;

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: keychain_writer <service> <account> <value> <read fd> <write fd>\n");
        return 2;
    }
    ItemQuery key;
    key.attributes.service = argv[1];
    key.attributes.account = argv[2];
    const std::string value = argv[3];

    ItemQuery other = key; // connects, asking for something else
    other.attributes.account = std::string(argv[2]) + " (not there)";
    other.matchLimitOne = true;
    other.returns = ItemQuery::Return::data;
    if (SecItemCopyMatching(other).status == errSecNotAvailable) return 3;

    close(std::atoi(argv[5]));
    std::puts("ready");
    std::fflush(stdout);
    char byte = 0;
    while (read(std::atoi(argv[4]), &byte, 1) > 0) {
    }

    ItemQuery add = key;
    add.valueData = foundation::Data(value.begin(), value.end());
    add.attributes.accessible = std::string(kSecAttrAccessibleWhenUnlocked);
    OSStatus status = SecItemAdd(add);
    if (status == errSecDuplicateItem) {
        ItemQuery changes;
        changes.valueData = add.valueData;
        status = SecItemUpdate(key, changes);
    }
    std::printf("%d\n", int(status));
    return status == errSecSuccess ? 0 : 1;
}
