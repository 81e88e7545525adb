#pragma once
// Which element tools the palettes offer: a kind whose record this build cannot yet write would
// make the document unsavable, so its button stays disabled until the kind's fields exist.

// True when an element of the kind can be stored in a ladder document file.
bool IsToolAvailable(int type);
