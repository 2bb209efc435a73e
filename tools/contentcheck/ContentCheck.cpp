// Collecting every reference of a data directory and checking them.

#include "ContentCheck.h"

#include "Checker.h"
#include "DataFolder.h"
#include "DescriptionScan.h"
#include "FixedNames.h"
#include "LayoutScan.h"
#include "core/Conversions.h"

namespace ContentCheck {

// Appends to out without clearing it, in this order: layout references, then the descriptions,
// then the code's fixed names.
void CollectAllRequests(DataFolder& data, RequestList& out) {
    CollectLayoutRequests(data, out);
    CollectDescriptionRequests(data, out);
    CollectFixedRequests(out);
}

// The DataFolder lives in this function for the whole check because the Checker keeps only a
// reference to it.
Report CheckDataDirectory(const std::string& dataDirectory) {
    DataFolder data(vux::Utf8ToWide(dataDirectory));
    RequestList requests;
    CollectAllRequests(data, requests);
    Checker checker(data, ReadSoundArchives(dataDirectory));
    Report report;
    checker.Check(requests, report);
    return report;
}

} // namespace ContentCheck
