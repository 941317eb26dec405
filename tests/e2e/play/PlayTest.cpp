// The real game played under the real renderer: keys and the mouse as a player uses
// them, frames checked by sampled pixels, sprite sections and the letters read from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/play/PlayRun.h"
#include "tests/e2e/play/SkyObjects.h"

namespace {

constexpr int CannonX[3] = {75, 400, 725};
constexpr int CityX[6] = {156, 237, 318, 481, 562, 643};
constexpr int GroundTop = 530;
constexpr std::uint32_t GroundColour = 0x40C040;
constexpr int CannonKey[3] = {Scan::Key1, Scan::Key2, Scan::Key3};

// Lines of a text menu of n lines, 40 pixels apart, centred on y = 300.
Rect MenuLine(int lines, int index) {
  const int top = 300 - ((lines + 1) * 40 - 10) / 2 + 25 + 40 * index;
  return {0, top, 800, top + 40};
}
// The score line along the top.
const Rect ScoreArea{0, 0, 300, 40};
const Rect HighArea{300, 0, 500, 40};
const Rect WaveArea{600, 0, 800, 40};
const Rect TitleArea{0, 40, 800, 240};
const Rect GameOverArea{0, 280, 800, 330};
// The bonus tally: title, then label and sum of each kind.
const Rect BonusTitle{0, 90, 800, 140};
Rect BonusLabel(int top) { return {150, top - 10, 490, top + 40}; }
Rect BonusSum(int top) { return {490, top - 10, 800, top + 40}; }
constexpr int MissileRow = 160, CityRow = 240, CannonRow = 360;

// The number at the end of a line such as "SCORE 000050"; -1 without one.
int NumberIn(const std::string& text) {
  const std::size_t digits = text.find_last_not_of("0123456789");
  if (text.empty() || digits == text.size() - 1) return -1;
  return std::stoi(text.substr(digits == std::string::npos ? 0 : digits + 1));
}

int Score(const PlayRun& play, const Picture& shot) { return NumberIn(play.Read(shot, ScoreArea)); }

// Pixels under the cannon that are not ground: its stock of missiles.
int StockPixels(const Picture& shot, int cannon) {
  const Rect under{CannonX[cannon] - 24, 552, CannonX[cannon] + 24, 600};
  return shot.Count(under, [](std::uint32_t colour) { return !Near(colour & 0xFFFFFF, GroundColour, 16); });
}

// Missiles left in the cannon's stock, by the icons of its pyramid: row k holds up to k
// icons 7 pixels apart, 6 pixels below the row before, and the stock fills it from the top.
int MissilesLeft(const PlayRun& play, const Picture& shot, int cannon) {
  constexpr int Stock = 10;
  int left = 0;
  for (int row = 1, slot = 0; slot < Stock; ++row)
    for (int j = 0; j < row && slot < Stock; ++j, ++slot) {
      // The centre of the 5 by 6 icon drawn from its top-left corner.
      const int x = CannonX[cannon] - 3 - (7 * row) / 2 + 7 * j + 2, y = 560 + 6 * (row - 1) + 3;
      left += play.Content().SectionMatch(shot, "Player.Missile", x, y) > 0.9;
    }
  return left;
}

// A frame once the last shots have left the cannons: two frames in a row show the same
// stocks (a shot still over a stock hides some of its icons).
Picture ShotAfterFiring(PlayRun& play) {
  std::vector<int> before;
  return play.ShotWhen(
      [&](const Picture& shot) {
        std::vector<int> left;
        for (int cannon = 0; cannon < 3; ++cannon) left.push_back(MissilesLeft(play, shot, cannon));
        const bool steady = left == before;
        before = left;
        return steady;
      },
      LoadedMachineMilliseconds);
}

// The menu line of the text table row with a value put in for its placeholder.
std::string WithValue(std::string text, const std::string& value) {
  const std::size_t open = text.find('['), close = text.find(']', open);
  if (open != std::string::npos && close != std::string::npos) text.replace(open, close - open + 1, value);
  return text;
}

std::string KeyNameUpper(int scanCode) {
  char name[64] = {};
  GetKeyNameTextA(scanCode << 16, name, sizeof name);
  std::string text = name;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

struct Survivors {
  int cities = 0;
  int cannons = 0;
};

// Which cities and cannons stand, by the sections drawn at their places.
Survivors Standing(const PlayRun& play, const Picture& shot) {
  Survivors standing;
  for (int x : CityX) standing.cities += play.Content().SectionMatch(shot, "City", x, GroundTop) > 0.9;
  for (int x : CannonX) standing.cannons += play.Content().SectionMatch(shot, "Cannon", x, GroundTop) > 0.9;
  return standing;
}

bool InWave(const PlayRun& play, const Picture& shot, int wave) {
  return play.Read(shot, WaveArea) == "WAVE " + std::to_string(wave);
}

// From the menu, Enter starts a game; the first frame of wave 1.
Picture StartGame(PlayRun& play) {
  play.Press(Scan::Enter);
  return play.ShotWhen([&](const Picture& shot) { return InWave(play, shot, 1); }, 10000);
}

TEST(Play, TheMenuShowsSkyGroundTitleScoresAndItsThreeLines) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  std::printf("start-up to the first menu frame: %.2f s\n", play.SecondsToFirstMenuFrame());
  ::testing::Test::RecordProperty("SecondsToFirstMenuFrame", std::to_string(play.SecondsToFirstMenuFrame()));
  play.MoveMouse(5, 590);  // away from the lines
  // The lines have settled to their brightness when two frames in a row show them alike.
  const Rect lines{0, MenuLine(3, 0).top, 800, MenuLine(3, 2).bottom};
  std::vector<std::uint32_t> before;
  const Picture shot = play.ShotWhen(
      [&](const Picture& frame) {
        std::vector<std::uint32_t> now = frame.Pixels(lines);
        const bool settled = !now.empty() && now == before;
        before = std::move(now);
        return settled;
      },
      LoadedMachineMilliseconds, "menu");
  ASSERT_FALSE(shot.Empty());

  // The sky: a vertical gradient from its top colour to its bottom colour; the ground below.
  EXPECT_TRUE(Near(shot.Rgb(600, 0), 0x1FE2FF)) << std::hex << shot.Rgb(600, 0);
  EXPECT_TRUE(Near(shot.Rgb(600, 529), 0x4AB1BF)) << std::hex << shot.Rgb(600, 529);
  EXPECT_TRUE(Near(shot.Rgb(600, 265), 0x34C9DF, 12)) << std::hex << shot.Rgb(600, 265);
  EXPECT_TRUE(Near(shot.Rgb(790, 531), GroundColour)) << std::hex << shot.Rgb(790, 531);
  EXPECT_TRUE(Near(shot.Rgb(10, 599), GroundColour)) << std::hex << shot.Rgb(10, 599);
  // The scenery: every city and cannon standing.
  const Survivors standing = Standing(play, shot);
  EXPECT_EQ(standing.cities, 6);
  EXPECT_EQ(standing.cannons, 3);

  EXPECT_EQ(play.Read(shot, TitleArea, 4, 10), "Veloquent Skywarden");
  EXPECT_EQ(play.Read(shot, ScoreArea), "SCORE 000000");
  EXPECT_EQ(play.Read(shot, HighArea), "HI 000000");
  for (int line = 0; line < 3; ++line) EXPECT_EQ(play.Read(shot, MenuLine(3, line)), play.Content().GuiText(line));

  // Escape in the menu ends the program.
  play.Press(Scan::Escape);
  EXPECT_TRUE(play.WaitForExit(LoadedMachineMilliseconds));
}

TEST(Play, EnterStartsWaveOneAndAHeldCannonKeyEmptiesThatCannonsStock) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  play.MoveMouse(200, 150);
  const Picture first = StartGame(play);
  ASSERT_TRUE(InWave(play, first, 1)) << play.Read(first, WaveArea);
  EXPECT_EQ(play.Read(first, ScoreArea), "SCORE 000000");
  for (int cannon = 0; cannon < 3; ++cannon) EXPECT_GT(StockPixels(first, cannon), 20) << cannon;

  // Held for 600 ms: one missile at the press, then one each game tick (nine take 225 ms),
  // until the ten are gone. The wave's first missiles land some seconds after its start:
  // the stocks are seen before, or the test says that a cannon was lost.
  play.Press(Scan::Key1, 600);
  const Picture after = play.Shot();
  ASSERT_EQ(Standing(play, after).cannons, 3) << "a cannon was lost before its stock was seen";
  EXPECT_EQ(StockPixels(after, 0), 0);
  EXPECT_EQ(StockPixels(after, 1), StockPixels(first, 1));
  EXPECT_EQ(StockPixels(after, 2), StockPixels(first, 2));
  // The shots burst where the mouse was.
  const auto burst = [](const Picture& shot) {
    const std::vector<SkyObject> objects = FindSkyObjects(shot);
    return std::any_of(objects.begin(), objects.end(), [](const SkyObject& object) {
      return std::hypot(object.x - 200, object.y - 150) < 30 && object.pixels > 400;
    });
  };
  EXPECT_TRUE(burst(play.ShotWhen(burst, 5000)));
  EXPECT_TRUE(play.Quit());
}

// The cannons fire at the game's pace: a missile at the press, then one per game tick
// (40 a second, two at each fixed step of 0.05 s) while the key is held, however fast
// the frames come.
TEST(Play, ATapSpendsOneMissileAndAHeldKeyFiresAtTheTickRate) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  play.MoveMouse(200, 150);
  const Picture first = StartGame(play);
  ASSERT_TRUE(InWave(play, first, 1)) << play.Read(first, WaveArea);
  for (int cannon = 0; cannon < 3; ++cannon) ASSERT_EQ(MissilesLeft(play, first, cannon), 10) << cannon;

  // One cannon after the other, then one look at the three stocks, before the wave's
  // missiles can reach a cannon on a slow machine.
  // Down and up in one go: the frame that reads them sees the press.
  play.Tap(Scan::Key1);
  play.NextFrame();
  // A tap of 30 ms: the press, and two more when a step falls within it.
  play.Press(Scan::Key2, 30);
  play.NextFrame();
  // Held for 100 ms: the press and the ticks of the two or three steps within it.
  play.Press(Scan::Key3, 100);
  const Picture fired = ShotAfterFiring(play);
  ASSERT_EQ(Standing(play, fired).cannons, 3) << "a cannon was lost before its stock was seen";
  EXPECT_EQ(MissilesLeft(play, fired, 0), 9);
  const int tapped = 10 - MissilesLeft(play, fired, 1);
  EXPECT_GE(tapped, 1);
  EXPECT_LE(tapped, 3);
  const int streamed = 10 - MissilesLeft(play, fired, 2);
  std::printf("missiles spent: tap of 30 ms %d, held 100 ms %d\n", tapped, streamed);
  EXPECT_GE(streamed, 2);
  EXPECT_LE(streamed, 8);
  EXPECT_TRUE(play.Quit());
}

// A cannon key takes the menu's first line and starts the game; held on into the game,
// it fires only once it was let go and pressed again.
TEST(Play, ACannonKeyThatStartsTheGameDoesNotFireWhileHeldOn) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  play.MoveMouse(200, 150);
  play.Key(Scan::Key1, true);
  const Picture first = play.ShotWhen([&](const Picture& shot) { return InWave(play, shot, 1); }, 10000);
  ASSERT_TRUE(InWave(play, first, 1)) << play.Read(first, WaveArea);
  play.Wait(500);  // twenty game ticks with the key held on, in which none may fire
  EXPECT_EQ(MissilesLeft(play, play.Shot(), 0), 10);

  play.Key(Scan::Key1, false);
  play.NextFrame();  // the release is seen before the next press
  play.Tap(Scan::Key1);
  EXPECT_EQ(MissilesLeft(play, ShotAfterFiring(play), 0), 9);
  EXPECT_TRUE(play.Quit());
}

// In a window of 1024 by 768 the menu's lines are drawn centred on the window; the mouse
// lights the line under it there, and a click takes it.
TEST(Play, InAWindowWiderThanThePlayFieldTheMouseLightsTheLineUnderIt) {
  constexpr int Width = 1024, Height = 768;
  PlayRun play;
  Korvo::Settings settings;
  settings.displayMode.width = Width;
  settings.displayMode.height = Height;
  settings.displayMode.format = Qor::Graphic::ImageFormat::X8R8G8B8;
  ASSERT_TRUE(play.Run().WriteSettings(settings));
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();

  // The mouse on the first letters of line 1 (line 0 is lit as the keyboard's choice).
  const int lineTop = MenuLine(3, 1).top;
  play.MoveMouse(Width / 2 - 30, lineTop + 20);
  // Fully white letters right of the window's middle, away from the cursor.
  const auto litPixels = [&](const Picture& shot, int line) {
    const int top = MenuLine(3, line).top;
    return shot.Count({Width / 2, top, Width, top + 40},
                      [](std::uint32_t colour) { return Near(colour & 0xFFFFFF, 0xFFFFFF, 8); });
  };
  const Picture shot = play.ShotWhen([&](const Picture& frame) { return litPixels(frame, 1) > 20; }, 10000,
                                     "menu-1024");
  ASSERT_EQ(shot.Width(), Width);
  ASSERT_EQ(shot.Height(), Height);
  EXPECT_GT(litPixels(shot, 1), 20);
  EXPECT_EQ(litPixels(shot, 2), 0);

  // The click takes line 1: the options.
  const auto& content = play.Content();
  play.Click(Width / 2 - 30, lineTop + 20);
  play.MoveMouse(Width - 5, Height - 5);
  const auto optionsLine = [&](int index) {
    const Rect line = MenuLine(7, index);
    return Rect{0, line.top, Width, line.bottom};
  };
  const Picture options = play.ShotWhen(
      [&](const Picture& frame) { return play.Read(frame, optionsLine(6)) == content.GuiText(11); }, 5000);
  EXPECT_EQ(play.Read(options, optionsLine(6)), content.GuiText(11));
  EXPECT_TRUE(play.Quit());
}

TEST(Play, AnEnemyMissileCaughtInAnExplosionScoresFifty) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  play.MoveMouse(795, 595);
  ASSERT_TRUE(InWave(play, StartGame(play), 1));

  // Two looks at the falling missiles give their courses; one is met by a shot.
  const Course course = FollowMissile(play, 20000);
  ASSERT_TRUE(course.found) << "no enemy missile followed";
  const Firing firing = AimAt(course, CannonX, play.Seconds());
  ASSERT_TRUE(firing.possible) << "met too low: " << firing.y;
  play.MoveMouse(firing.x, firing.y);
  play.Wait(60);  // part of the aim's timing: a shot leaves a tenth of a second after the look
  // Held over a few game ticks; every shot flies to the same aim.
  play.Press(CannonKey[firing.cannon], 200);

  // Fifty for each missile caught; a neighbour of the followed one may be caught too.
  const Picture scored = play.ShotWhen([&](const Picture& frame) { return Score(play, frame) > 0; }, 6000);
  const int score = Score(play, scored);
  EXPECT_GT(score, 0) << play.Read(scored, ScoreArea);
  EXPECT_EQ(score % 50, 0) << play.Read(scored, ScoreArea);
  play.Shot("wave");
  EXPECT_TRUE(play.Quit());
}

TEST(Play, AWaveEndsInTheBonusEscapeFinishesItAndWaveTwoStarts) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  play.MoveMouse(795, 595);
  ASSERT_TRUE(InWave(play, StartGame(play), 1));

  // Nothing fired: the wave's missiles land, then the count starts: missiles, cities, cannons.
  const Picture bonus = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, BonusLabel(CannonRow)) == "CANNONS LEFT:"; }, 40000);
  ASSERT_EQ(play.Read(bonus, BonusTitle), "BONUS");
  EXPECT_EQ(play.Read(bonus, BonusLabel(MissileRow)), "UNUSED MISSILES:");
  EXPECT_EQ(play.Read(bonus, BonusLabel(CityRow)), "SURVIVING CITIES:");
  const Survivors standing = Standing(play, bonus);
  ASSERT_GT(standing.cannons, 0);
  const int missiles = 10 * standing.cannons;
  EXPECT_EQ(play.Read(bonus, BonusSum(MissileRow)),
            std::to_string(missiles) + " x 10 = " + std::to_string(10 * missiles));
  EXPECT_EQ(play.Read(bonus, BonusSum(CityRow)),
            std::to_string(standing.cities) + " x 200 = " + std::to_string(200 * standing.cities));
  // The count of the cannons complete, for the picture kept.
  const std::string cannonsSum =
      std::to_string(standing.cannons) + " x 250 = " + std::to_string(250 * standing.cannons);
  play.ShotWhen([&](const Picture& shot) { return play.Read(shot, BonusSum(CannonRow)) == cannonsSum; }, 5000, "bonus");

  play.Press(Scan::Escape);
  const Picture next = play.ShotWhen([&](const Picture& shot) { return InWave(play, shot, 2); }, 5000);
  ASSERT_TRUE(InWave(play, next, 2)) << play.Read(next, WaveArea);
  EXPECT_NE(play.Read(next, BonusTitle), "BONUS");
  EXPECT_EQ(Score(play, next), 10 * missiles + 200 * standing.cities + 250 * standing.cannons);
  // The intact cannons are refilled; the lost ones stay empty.
  for (int cannon = 0; cannon < 3; ++cannon) {
    const bool intact = play.Content().SectionMatch(next, "Cannon", CannonX[cannon], GroundTop) > 0.9;
    EXPECT_EQ(StockPixels(next, cannon) > 20, intact) << cannon;
  }
  EXPECT_TRUE(play.Quit());
}

TEST(Play, EscapeInAGameOpensTheOptionsOverTheStillGameAndEscapeGoesBack) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  play.MoveMouse(795, 595);
  ASSERT_TRUE(InWave(play, StartGame(play), 1));
  // Missiles in view, so that a still world shows.
  play.ShotWhen([](const Picture& shot) { return !FindSkyObjects(shot).empty(); }, 15000);

  play.Press(Scan::Escape);
  const auto& content = play.Content();
  const Picture options = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, MenuLine(8, 7)) == content.GuiText(10); }, 5000);
  EXPECT_EQ(play.Read(options, MenuLine(8, 0)), content.GuiText(3) + ": " + KeyNameUpper(Scan::Key1));
  EXPECT_EQ(play.Read(options, MenuLine(8, 4)), WithValue(content.GuiText(7), "100"));
  EXPECT_EQ(play.Read(options, MenuLine(8, 5)), WithValue(content.GuiText(8), "80"));
  EXPECT_EQ(play.Read(options, MenuLine(8, 6)), content.GuiText(9));
  // The game beneath stands still: half a second in which it would move on.
  play.Wait(500);
  const Picture later = play.Shot();
  EXPECT_EQ(FindSkyObjects(later), FindSkyObjects(play.Shot()));

  play.Press(Scan::Escape);
  const Picture back = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, MenuLine(8, 7)).empty() && InWave(play, shot, 1); }, 5000);
  EXPECT_TRUE(InWave(play, back, 1)) << "no new wave";
  const auto moved = [&](const Picture& shot) { return FindSkyObjects(shot) != FindSkyObjects(back); };
  EXPECT_TRUE(moved(play.ShotWhen(moved, 10000))) << "the world moves again";
  EXPECT_TRUE(play.Quit());
}

TEST(Play, AReboundCannonKeyAndChangedVolumesAreInTheSettingsAfterQuitting) {
  PlayRun play;
  ASSERT_TRUE(play.StartToMenu()) << play.StartFailure();
  const auto& content = play.Content();
  play.Press(Scan::O);
  const auto line = [](int index) { return MenuLine(7, index); };
  const Picture options = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, line(6)) == content.GuiText(11); }, 5000);
  ASSERT_EQ(play.Read(options, line(0)), content.GuiText(3) + ": " + KeyNameUpper(Scan::Key1));

  // The first cannon's line asks for a key; Space becomes the key. The mouse leaves the
  // lines after each click, so that its cursor hides no letter.
  const auto click = [&](int x, int y) {
    play.Click(x, y);
    play.MoveMouse(795, 595);
  };
  click(400, line(0).top + 20);
  play.ShotWhen([&](const Picture& shot) { return play.Read(shot, line(0)) == content.GuiText(3) + ": " +
                                                      content.GuiText(12); },
                5000);
  play.Press(Scan::Space);
  const Picture bound = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, line(0)) == content.GuiText(3) + ": " + KeyNameUpper(Scan::Space); },
      5000);
  EXPECT_EQ(play.Read(bound, line(0)), content.GuiText(3) + ": " + KeyNameUpper(Scan::Space));

  // A click on the left half of the effects line turns it down, on the right half of
  // the music line turns that up.
  click(150, line(4).top + 20);
  click(650, line(5).top + 20);
  const Picture turned = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, line(5)) == WithValue(content.GuiText(8), "90"); }, 5000);
  EXPECT_EQ(play.Read(turned, line(4)), WithValue(content.GuiText(7), "90"));
  EXPECT_EQ(play.Read(turned, line(5)), WithValue(content.GuiText(8), "90"));

  // Escape leads back to the menu, whose last line quits.
  play.Press(Scan::Escape);
  const Picture menu = play.ShotWhen(
      [&](const Picture& shot) { return play.Read(shot, MenuLine(3, 2)) == content.GuiText(2); }, 5000);
  ASSERT_EQ(play.Read(menu, MenuLine(3, 2)), content.GuiText(2));
  play.Click(400, MenuLine(3, 2).top + 20);
  ASSERT_TRUE(play.WaitForExit(LoadedMachineMilliseconds));

  Korvo::Settings settings;
  ASSERT_TRUE(play.Run().ReadSettings(settings));
  EXPECT_EQ(settings.GetBinding(0), Scan::Space);
  EXPECT_EQ(settings.GetBinding(1), Scan::Key2);
  EXPECT_EQ(settings.GetBinding(2), Scan::Key3);
  EXPECT_EQ(settings.effectVolume, 90);
  EXPECT_EQ(settings.musicVolume, 90);
}

// A game started from the menu and played without firing until "GAME OVER" shows (the
// bonus counts skipped with Escape); the score then, or -1 when the game did not start or
// no game over came. With the seed 90 wave 1 leaves a cannon standing and wave 2 takes the
// rest.
int LoseAGame(PlayRun& play) {
  if (!play.StartToMenu()) {
    ADD_FAILURE() << play.StartFailure();
    return -1;
  }
  play.MoveMouse(795, 595);
  if (!InWave(play, StartGame(play), 1)) {
    ADD_FAILURE() << "wave 1 did not start";
    return -1;
  }
  int score = -1;
  play.ShotWhen(
      [&](const Picture& shot) {
        if (play.Read(shot, BonusTitle) == "BONUS") play.Press(Scan::Escape);
        if (play.Read(shot, GameOverArea) != "GAME OVER") return false;
        score = Score(play, shot);
        return true;
      },
      60000);
  return score;
}

// The menu's score line: the last game's score and the high score.
void ExpectMenuScores(const PlayRun& play, const Picture& menu, int score, int high) {
  char expected[16];
  std::snprintf(expected, sizeof expected, "%06d", score);
  EXPECT_EQ(play.Read(menu, ScoreArea), std::string("SCORE ") + expected);
  std::snprintf(expected, sizeof expected, "%06d", high);
  EXPECT_EQ(play.Read(menu, HighArea), std::string("HI ") + expected);
}

bool ShowsMainMenu(const PlayRun& play, const Picture& shot) {
  return play.Read(shot, MenuLine(3, 0)) == play.Content().GuiText(0);
}

TEST(Play, WithoutFiringTheGameEndsAndTheMenuShowsItsScore) {
  PlayRun play("90");
  const int score = LoseAGame(play);
  ASSERT_GT(score, 0) << "no game over after a bonus";

  const Picture menu = play.ShotWhen([&](const Picture& shot) { return ShowsMainMenu(play, shot); }, 10000);
  ExpectMenuScores(play, menu, score, score);
  EXPECT_TRUE(play.Quit());
}

// In the pause after game over Escape goes on to the menu at once, with the game in the
// scores; the options never open over "GAME OVER".
TEST(Play, EscapeInTheGameOverPauseGoesToTheMenuWithTheScore) {
  PlayRun play("90");
  const int score = LoseAGame(play);
  ASSERT_GT(score, 0) << "no game over after a bonus";

  play.Press(Scan::Escape);
  bool optionsSeen = false;
  const Picture menu = play.ShotWhen(
      [&](const Picture& shot) {
        optionsSeen = optionsSeen || play.Read(shot, MenuLine(8, 7)) == play.Content().GuiText(10);
        return ShowsMainMenu(play, shot);
      },
      10000);
  EXPECT_FALSE(optionsSeen) << "the options opened over the game that was over";
  ASSERT_TRUE(ShowsMainMenu(play, menu));
  ExpectMenuScores(play, menu, score, score);
  EXPECT_TRUE(play.Quit());
}

}  // namespace
