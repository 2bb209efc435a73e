#pragma once
// What image and bitmap-font loading need of the resource loader: the language and data source

#include <string>

namespace vux {

class ResourceDataSource;

// What image and bitmap-font loading need of the resource loader: the
// language to expand "{lng}" with and where to open resources. The loader
// owns both; the record is rebuilt after every cache clearing.
struct ImageResourceAccess {
    std::wstring languageId;
    ResourceDataSource* dataSource = nullptr;
};

} // namespace vux
