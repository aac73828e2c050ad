// Hands the guide's director (in presentation) the lookups of this layer's activities, levels
// and tasks. Called from the static initialiser of the activity base, so that wherever an
// activity can exist the director can read it.
#pragma once

bool InstallQuorinActivityLookups();
