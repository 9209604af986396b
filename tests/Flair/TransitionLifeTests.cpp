// Every transition of the library through real insertions and removals.
#include "NamedTransitions.h"
#include "TransitionTestSupport.h"

using flairtest::bandedCard;
using flairtest::sameImage;
using flairtest::TransitionHost;
using Phase = ui::AnyTransition::Phase;

namespace {

// The stage size used both for each live host and for framing each still, so that stills and live
// frames share one canvas and compare pixel for pixel.
constexpr graphics::CGSize stage{240, 160};

// Renders a single frame of a view framed to the stage, in a host of its own; live frames are
// compared with these stills, so both must use the same frame and size.
QImage still(ui::View view) {
    ui::TestHost host(ui::View(std::move(view)).frame(stage.width, stage.height), stage);
    return host.render();
}

} // namespace

TEST(TransitionLifeTest, InsertionAndRemovalRunFromTheActiveEndToRestAndBack) {
    const ui::View card = bandedCard(120, 80);
    const QImage blank = still(ui::View());
    const QImage rest = still(card);
    for (const flairtest::NamedTransition& c : flairtest::namedTransitions()) {
        SCOPED_TRACE(c.name);
        const QImage absent = still(flairtest::atPhase(c.transition, card, Phase::insertion));
        const QImage atRest = still(flairtest::atPhase(c.transition, card, Phase::identity));
        // Transitions whose names start with "flicker" skip the check that the two ends differ;
        // rfind with start position 0 matches only a prefix.
        if (c.name.rfind("flicker", 0) != 0) {
            EXPECT_FALSE(sameImage(absent, atRest)) << "the ends differ";
        }

        TransitionHost stageHost(c.transition, card, stage);
        ui::TestHost& host = stageHost.host;
        stageHost.set(true, ui::Animation::linear(1));
        EXPECT_TRUE(sameImage(host.render(), absent)) << "the first frame shows the active end";
        // The two steps add up to 1.05 seconds, past the one-second linear animation, so the next
        // frame must be exactly the rest image rather than an almost-finished one.
        host.stepFrame(0.5);
        host.stepFrame(0.55);
        EXPECT_TRUE(sameImage(host.render(), atRest)) << "the insertion ends exactly at rest";

        stageHost.set(false, ui::Animation::linear(1));
        EXPECT_TRUE(sameImage(host.render(), atRest)) << "the removal starts at rest";
        host.stepFrame(0.5);
        // Halfway through the removal, the view is still drawn as a single removal ghost.
        EXPECT_EQ(host.removalGhosts().size(), 1U);
        host.stepFrame(0.55);
        EXPECT_TRUE(host.removalGhosts().empty()) << "the ghost goes when the animation ends";
        EXPECT_TRUE(sameImage(host.render(), blank));

        // Passing no animation makes the change immediate in both directions, with no ghost left
        // behind.
        stageHost.set(true, std::nullopt);
        EXPECT_TRUE(sameImage(host.render(), atRest)) << "without an animation the view comes at once";
        stageHost.set(false, std::nullopt);
        EXPECT_TRUE(host.removalGhosts().empty());
        EXPECT_TRUE(sameImage(host.render(), blank)) << "and goes at once";
    }
    // Guards the comparisons above: if the card rendered like an empty stage, the checks against
    // blank and atRest could pass trivially.
    EXPECT_FALSE(sameImage(rest, blank));
}
