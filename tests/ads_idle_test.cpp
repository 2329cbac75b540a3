// The advertising services' word on idle frames, which the window loop sleeps through: while a
// service claims a frame idle, stepping it delivers nothing and changes nothing drawn, and a
// claim short of for ever ends with the frame in which an answer is delivered.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ads/interstitial_pacing.hpp"
#include "paced_quiz_menu.hpp"
#include "platform/standin/standin_ads.hpp"
#include "platform/web/web_ads.hpp"

namespace wg {
namespace {

using Calls = std::map<long, std::function<void(AdService&)>>;

// Runs `frames` logic frames of `service`, making `calls` before the frame of their number is
// stepped, and checks each claim against what the following frames deliver. Returns the
// frames in which something was delivered.
std::vector<long> check_claims(AdService& service, const Calls& calls, long frames,
                               const std::function<std::uint64_t()>& drawn = {}) {
  std::vector<long> delivered;
  long claimed_until = 0, claimed_at = 0;
  for (long f = 1; f <= frames; ++f) {
    if (auto c = calls.find(f); c != calls.end()) {
      c->second(service);
      claimed_until = 0;  // a call makes what was claimed before void
    }
    const long idle = service.frames_idle();
    if (idle == idle_for_ever) {
      claimed_until = frames + 1;
    } else if (f - 1 + idle > claimed_until) {
      claimed_until = f - 1 + idle;
      claimed_at = f - 1;
    }
    const std::uint64_t before = drawn ? drawn() : 0;
    service.step();
    const bool any = !service.take_notifications().empty() || (drawn && drawn() != before);
    if (any) delivered.push_back(f);
    EXPECT_FALSE(any && f <= claimed_until)
        << "frame " << f << " delivered, claimed idle after frame " << claimed_at;
    if (any && idle != idle_for_ever) {
      EXPECT_EQ(f, claimed_until + 1) << "the claim made after frame " << f - 1 << " was short";
    }
  }
  return delivered;
}

const Calls flow = {
    {1, [](AdService& s) { s.init(); }},
    {5, [](AdService& s) { s.banner_create(0, 1); }},
    {6, [](AdService& s) { s.interstitial_load(); }},
    {60, [](AdService& s) { s.interstitial_show(); }},
    {80, [](AdService& s) { s.banner_hide(); }},
};

TEST(AdsIdle, TheStandInClaimsUpToTheFrameBeforeEachAnswer) {
  StandinAds ads(StandinAds::Timing{});
  const auto delivered = check_claims(ads, flow, 200, [&] { return ads.version(); });
  // Made before a frame's step, init answers in the third step on, the banner in the 20th, the
  // load in the 30th, the show in the one it is made before; the hide changes nothing drawn.
  EXPECT_EQ(delivered, (std::vector<long>{3, 24, 35, 60}));
  EXPECT_EQ(ads.frames_idle(), idle_for_ever);
}

TEST(AdsIdle, WithTimingOffTheStandInIsIdleForEver) {
  StandinAds ads(std::nullopt);
  check_claims(ads, flow, 100);
  ads.init();
  EXPECT_EQ(ads.frames_idle(), idle_for_ever);
}

TEST(AdsIdle, ThePacingIsBusyWhileAShowItHeldBackAwaitsItsAnswer) {
  StandinAds standin(StandinAds::Timing{});
  test::HandClock clock;
  InterstitialPacing paced(standin, clock);
  Calls calls = flow;
  calls[60] = [](AdService& s) { s.interstitial_show(); };  // within three minutes: held back
  const auto delivered = check_claims(paced, calls, 200);
  EXPECT_EQ(delivered, (std::vector<long>{3, 24, 35, 60}));
}

TEST(AdsIdle, TheWebServiceAnswersInTheNextFrameAndIsIdleOtherwise) {
  WebAds ads;
  const auto delivered = check_claims(ads, flow, 100);
  EXPECT_EQ(delivered, (std::vector<long>{1, 5, 6, 60}));
}

}  // namespace
}  // namespace wg
