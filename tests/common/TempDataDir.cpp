/*
 * Creates the database files in the temporary folder and closes the program's database before that
 * folder is deleted.
 */
#include "TempDataDir.h"

#include "data/Database.h"

namespace dalvoria::test {

TempDataDir::TempDataDir(bool open) {
    data::Database::createFresh(dir_.path());
    if (open)
        data::Database::open(dir_.filePath(data::mainFileName));
}

TempDataDir::~TempDataDir() {
    data::Database::close();
}

} // namespace dalvoria::test
