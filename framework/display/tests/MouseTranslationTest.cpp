// Mouse translation, the mouse input's enter/leave bookkeeping, mouse-over claims and relay filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/testing/DisplayPrinters.h"
#include "display/testing/RecordingInputSinks.h"
#include "display/window/MouseInput.h"
#include "display/window/WindowMessageTranslation.h"

namespace vux {
namespace {

using impl::WindowMessage;
using impl::WindowMessageKind;
using test::RecordingMouseSink;
using Events = std::vector<std::string>;

// Builds a mouse-move message whose held-button mask defaults to none, so a plain move is never
// read as a drag; the mask is built from the MouseState bits such as L and R below.
WindowMessage Move(int x, int y, unsigned buttons = 0) {
    WindowMessage message;
    message.Kind = WindowMessageKind::MouseMove;
    message.X = x;
    message.Y = y;
    message.ButtonStates = buttons;
    return message;
}

// Button is the index that events report (0 for left and 2 for right in the cases below). Buttons
// is the whole held mask after the change, so a release that leaves nothing held passes 0.
WindowMessage Button(bool down, int button, int x, int y, unsigned buttons) {
    WindowMessage message;
    message.Kind = down ? WindowMessageKind::MouseButtonDown : WindowMessageKind::MouseButtonUp;
    message.Button = button;
    message.X = x;
    message.Y = y;
    message.ButtonStates = buttons;
    return message;
}

// Carries only its kind; the cases below expect one or more leaves in a row to give a single
// "leave" event.
WindowMessage Leave() {
    WindowMessage message;
    message.Kind = WindowMessageKind::MouseLeave;
    return message;
}

// Stands for any message the mouse translation does not handle; the cases expect it to produce no
// event at all.
WindowMessage Other() {
    WindowMessage message;
    message.Kind = WindowMessageKind::Other;
    return message;
}

// Short aliases keep the case table readable; each is one bit of a message's held-button mask.
constexpr unsigned L = impl::MouseStateLeft;
constexpr unsigned R = impl::MouseStateRight;

// Each case records what reaches sinks behind the relay. A button found held on entering is
// reported before the enter, at 0,0, because no position is known yet; a leave with the button
// still down is followed, on the next move with an empty mask, by an "up" at the last known
// position.
TEST(MouseTranslationTest, EventSequences) {
    const struct {
        const char* name;
        std::vector<WindowMessage> messages;
        Events expected;
    } cases[] = {
        {"first move enters without a move", {Move(10, 20), Move(11, 20)}, {"enter @10,20", "move @11,20"}},
        {"left held while entering", {Move(5, 6, L)}, {"down 0 @0,0", "enter @5,6"}},
        {"right held while entering", {Move(5, 6, R)}, {"down 2 @0,0", "enter @5,6"}},
        {"button message first enters", {Button(true, 0, 7, 8, L)}, {"down 0 @0,0", "enter @7,8"}},
        {"leave once, then enter again",
         {Move(1, 1), Leave(), Leave(), Move(2, 2)},
         {"enter @1,1", "leave", "enter @2,2"}},
        {"released outside",
         {Move(1, 1), Button(true, 0, 1, 1, L), Leave(), Move(3, 3, 0)},
         {"enter @1,1", "down 0 @1,1", "leave", "up 0 @1,1", "enter @3,3"}},
        {"same position is no move", {Move(4, 4), Move(4, 4)}, {"enter @4,4"}},
        {"double click is two clicks",
         {Move(1, 1), Button(true, 0, 1, 1, L), Button(false, 0, 1, 1, 0), Button(true, 0, 1, 1, L),
          Button(false, 0, 1, 1, 0)},
         {"enter @1,1", "down 0 @1,1", "up 0 @1,1", "down 0 @1,1", "up 0 @1,1"}},
        {"repeated down ignored",
         {Move(1, 1), Button(true, 1, 1, 1, 2), Button(true, 1, 1, 1, 2)},
         {"enter @1,1", "down 1 @1,1"}},
        {"wheel and extra buttons ignored", {Other()}, {}},
        {"negative positions", {Move(-5, -7)}, {"enter @-5,-7"}},
    };
    // Each case gets a fresh MouseInput, recorder and leaveTracking flag, so no case inherits an
    // Inside state or held button from the one before.
    for (const auto& c : cases) {
        MouseInput mouse;
        RecordingMouseSink recorder;
        mouse.GetRelay().AddEventSink(&recorder);
        bool leaveTracking = false;
        // Every message in these cases, including Other, is expected to make TranslateMouseMessage
        // return false.
        for (const WindowMessage& message : c.messages)
            EXPECT_FALSE(impl::TranslateMouseMessage(message, mouse, leaveTracking)) << c.name;
        EXPECT_EQ(recorder.Events, c.expected) << c.name;
        // The recorder is detached before it goes out of scope, so the relay keeps no pointer to a
        // destroyed sink.
        mouse.GetRelay().RemoveEventSink(&recorder);
    }
}

// The translator sets leaveTracking when the pointer enters and clears it on a leave message.
TEST(MouseTranslationTest, StateAndLeaveTracking) {
    MouseInput mouse;
    bool leaveTracking = false;
    impl::TranslateMouseMessage(Move(10, 10), mouse, leaveTracking);
    EXPECT_TRUE(leaveTracking);
    impl::TranslateMouseMessage(Move(13, 6, R), mouse, leaveTracking);
    EXPECT_TRUE(mouse.Inside);
    EXPECT_EQ(mouse.Position, (MousePoint{13, 6}));
    // Delta is the step from the previous position: (13 - 10, 6 - 10) = (3, -4).
    EXPECT_EQ(mouse.Delta, (MousePoint{3, -4}));
    // A move's button states matter only when entering.
    EXPECT_FALSE(mouse.Buttons[MouseButtonRight]);
    impl::TranslateMouseMessage(Leave(), mouse, leaveTracking);
    EXPECT_FALSE(leaveTracking);
    EXPECT_FALSE(mouse.Inside);
}

// Claims the point with a fixed stamp, under a name.
class Claimer : public MouseInputEventSink {
public:
    Claimer(DrawStamp stamp, std::wstring name) : m_stamp(stamp), m_name(std::move(name)) {}
    // Every query claims with this sink's own stamp and name; MouseOverInfo::Claim decides whether
    // that replaces the claim already held.
    void MouseOverQuery(MouseInput&, MouseOverInfo& info) override { info.Claim(m_stamp, m_name); }
    // Keeps the mouse-over result carried by the button event, so a test can see which claim won
    // even from a sink that lost.
    void ButtonDown(MouseInput&, const MouseButtonEvent& event) override { Seen = event.Info; }
    MouseOverInfo Seen;

private:
    DrawStamp m_stamp;
    std::wstring m_name;
};

// Front and twin tie on {5, 0, 9}. Front was added first and keeps the claim, and older loses
// despite its large last field, because its first field 4 is below 5.
TEST(MouseOverTest, GreatestStampWinsAndTiesKeepTheFirst) {
    MouseInput mouse;
    // With no sinks attached, the query answers the default-constructed stamp.
    EXPECT_EQ(mouse.QueryMouseOver(MousePoint{1, 1}), DrawStamp{}) << "no claimant answers the zero stamp";

    Claimer back(DrawStamp{5, 0, 3}, L"back");
    Claimer front(DrawStamp{5, 0, 9}, L"front");
    Claimer twin(DrawStamp{5, 0, 9}, L"twin");
    Claimer older(DrawStamp{4, 7, 99}, L"older");
    for (Claimer* claimer : {&back, &front, &twin, &older}) mouse.GetRelay().AddEventSink(claimer);

    EXPECT_EQ(mouse.QueryMouseOver(MousePoint{1, 1}), (DrawStamp{5, 0, 9}));

    const bool buttons[MouseButtonCount] = {};
    // Entering at 3,4 with nothing held; the following button down carries a fresh mouse-over
    // result for that point, which every sink sees.
    mouse.OnEnter(buttons, 3, 4);
    mouse.OnButtonDown(MouseButtonLeft);
    EXPECT_EQ(back.Seen.Stamp, (DrawStamp{5, 0, 9}));
    EXPECT_EQ(back.Seen.Claimant, L"front");
    EXPECT_EQ(back.Seen.X, 3);
    EXPECT_EQ(back.Seen.Y, 4);
    // All claimers are detached before the locals are destroyed.
    for (Claimer* claimer : {&back, &front, &twin, &older}) mouse.GetRelay().RemoveEventSink(claimer);
}

TEST(MouseOverTest, StampsCompareFrameThenPassThenOrder) {
    // Comparison is lexicographic: {1, 9, 9} < {2, 0, 0} because the first field decides before
    // the others are looked at.
    EXPECT_LT((DrawStamp{1, 9, 9}), (DrawStamp{2, 0, 0}));
    EXPECT_LT((DrawStamp{2, 0, 9}), (DrawStamp{2, 1, 0}));
    EXPECT_LT((DrawStamp{2, 1, 0}), (DrawStamp{2, 1, 1}));
    EXPECT_LT(DrawStamp::NeverDrawn(), DrawStamp{});
    MouseOverInfo info;
    // Claiming with NeverDrawn on empty info changes nothing, because NeverDrawn orders below the
    // default stamp held by empty info.
    MouseOverInfo::Claim(info, DrawStamp::NeverDrawn());
    EXPECT_EQ(info.Stamp, DrawStamp{}) << "a never-drawn graphic cannot win over nothing";
}

class Refusing : public MouseInputEventFilter {
public:
    // Refusing the blanket test, with no per-event override, keeps every event from the relay's
    // sinks.
    bool IsPassing() override { return false; }
};

class LeftButtonsOnly : public MouseInputEventFilter {
public:
    bool IsPassing() override { return false; }
    // The blanket test refuses, but the button tests let index 0 through; the PerEventTests case
    // shows that only the left down and up arrive.
    bool IsButtonDownPassing(MouseInput&, const MouseButtonEvent& event) override { return event.Button == 0; }
    bool IsButtonUpPassing(MouseInput&, const MouseButtonEvent& event) override { return event.Button == 0; }
};

// A fixed run of six events (enter, move, left down, left up, right down, leave); the position
// stays 2,2 after the move, so every button event is reported there.
void Drive(MouseInput& mouse) {
    const bool buttons[MouseButtonCount] = {};
    mouse.OnEnter(buttons, 1, 1);
    mouse.OnMove(2, 2);
    mouse.OnButtonDown(MouseButtonLeft);
    mouse.OnButtonUp(MouseButtonLeft);
    mouse.OnButtonDown(MouseButtonRight);
    mouse.OnLeave();
}

// The filter sits on the relay, so a sink added straight to the mouse still sees every event. The
// expected list shows a mouse-over query at the current point before each event except the leave.
TEST(MouseRelayFilterTest, RefusingFilterStopsAllSixEventsButNotTheOwnSource) {
    MouseInput mouse;
    RecordingMouseSink behindRelay;
    RecordingMouseSink cursor;
    behindRelay.RecordQueries = true;
    cursor.RecordQueries = true;
    Refusing filter;
    mouse.GetRelay().AddEventSink(&behindRelay);
    mouse.AddEventSink(&cursor);
    mouse.GetRelay().SetFilter(&filter);

    Drive(mouse);
    EXPECT_TRUE(behindRelay.Events.empty());
    EXPECT_EQ(cursor.Events, (Events{"query @1,1", "enter @1,1", "query @2,2", "move @2,2", "query @2,2", "down 0 @2,2",
                                     "query @2,2", "up 0 @2,2", "query @2,2", "down 2 @2,2", "leave"}));

    // The filter is cleared before it and the sinks go out of scope.
    mouse.GetRelay().SetFilter(nullptr);
    mouse.RemoveEventSink(&cursor);
    mouse.GetRelay().RemoveEventSink(&behindRelay);
}

TEST(MouseRelayFilterTest, PerEventTestsLetChosenEventsThrough) {
    MouseInput mouse;
    RecordingMouseSink behindRelay;
    LeftButtonsOnly filter;
    mouse.GetRelay().AddEventSink(&behindRelay);
    mouse.GetRelay().SetFilter(&filter);
    Drive(mouse);
    EXPECT_EQ(behindRelay.Events, (Events{"down 0 @2,2", "up 0 @2,2"}));
    mouse.GetRelay().SetFilter(nullptr);
    mouse.GetRelay().RemoveEventSink(&behindRelay);
}

// Indices 0 to 2 are named; any other index, negative ones included, gives an empty string.
TEST(MouseButtonNameTest, Names) {
    EXPECT_EQ(GetMouseButtonName(0), L"Left");
    EXPECT_EQ(GetMouseButtonName(1), L"Middle");
    EXPECT_EQ(GetMouseButtonName(2), L"Right");
    EXPECT_EQ(GetMouseButtonName(3), L"");
    EXPECT_EQ(GetMouseButtonName(-1), L"");
}

} // namespace
} // namespace vux
