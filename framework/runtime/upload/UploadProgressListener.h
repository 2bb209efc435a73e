#pragma once
// vux::UploadProgressListener: told how far an HTTP form upload has come.

namespace vux {

class UploadProgressListener {
public:
    virtual ~UploadProgressListener() = default;
    // Bytes to send in all and bytes sent so far.
    virtual void OnProgress(double total, double sent) = 0;
};

} // namespace vux
