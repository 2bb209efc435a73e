#pragma once
// The references of the game descriptions: building types, ground elements, ground maps and levels.

#include "DataFolder.h"
#include "Request.h"

namespace ContentCheck {

// Building pictures with their frames and anchors, choice buttons and change-popup pictures,
// building names; ground element pictures and the elements the maps place; the levels' texts,
// year marks and the decade pictures.
void CollectDescriptionRequests(DataFolder& data, RequestList& out);

} // namespace ContentCheck
