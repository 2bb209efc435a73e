#pragma once
// What a panel offers the recursive T-object lookup: its own T-object list.

namespace vux {

class TObjectList;

// Only panels (and scroll panels) implement it: the recursive lookup must not
// descend into a button's caption.
class TObjectContainer {
public:
    virtual ~TObjectContainer() = default;
    virtual TObjectList& GetChildList() = 0;
};

} // namespace vux
