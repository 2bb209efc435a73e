#pragma once
// vux::TObjectPredicate: a test of one T-object, for searching object lists.

namespace vux {

class TObject;

class TObjectPredicate {
public:
    virtual bool Accept(TObject* object) = 0;

protected:
    ~TObjectPredicate() = default;
};

} // namespace vux
