#pragma once
// The whole content check of one data directory.

#include <string>

#include "DataFolder.h"
#include "Report.h"
#include "Request.h"

namespace ContentCheck {

// Every reference of the layouts, the descriptions and the code's fixed names.
void CollectAllRequests(DataFolder& data, RequestList& out);

// Reads the data as the game does, collects every reference of the layouts, the descriptions
// and the code's fixed names, and checks each one.
Report CheckDataDirectory(const std::string& dataDirectory);

} // namespace ContentCheck
