// The version the program was built as: the project's version and the commit of its tree.
#pragma once

namespace furrow::app {

// "1.0.0 (commit 0123456789ab)", with ", modified" when the tree had changes that were not
// committed; the version alone for a tree built outside git.
const char* versionText();

}  // namespace furrow::app
