#pragma once
// The scrambled hexadecimal form in which the store keeps a few setting values (the
// administrators slot, the SNMP passwords). It is a stored format shared with the engine, not a
// protection: the key bytes travel at the head of the text.

#include "common/VhcString.h"

// Replaces the text by its scrambled form; an empty text stays empty. Equal texts give equal
// results, since the key comes from a fixed seed.
CVhcString& ScrambleText(CVhcString& text);
// Replaces a scrambled text by its plain text, whatever key bytes its head holds; a text of
// fewer than 8 characters becomes empty.
CVhcString& UnscrambleText(CVhcString& text);
