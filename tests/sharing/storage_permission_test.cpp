// The storage permission prompts: SDStorageTest on a panel that is shown
// and hidden, its rationale window drawn by the GUI pass and answered by
// taps, and the save that "Yes" starts through the paint screen.
#include <gtest/gtest.h>

#include "painting/draw_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "share_fixture.h"
#include "support/draw_manager_access.h"
#include "sharing/permissions_rationale_dialog.h"
#include "sharing/sd_storage_test.h"

namespace {

using tintora::PermissionsRationaleDialog;
using tintora::SDStorageTest;
using tintora::ShareManager;

// Adds to the sharing fixture a hidden panel with the storage check and a paint screen that holds
// an artwork. The tests show the panel, answer the prompts by script or by tap, and read the
// result from the windows, requests and files.
class StoragePrompt : public share_test::ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    permissions().granted.clear();
    panel_ = &scene().CreateObject("Panel");
    // The panel is hidden before the check is added, so that the check's first showing happens in
    // Show and not during the set-up.
    panel_->SetActive(false);
    check_ = &panel_->AddChild("StorageCheck").AddComponent<SDStorageTest>();
    // The paint screen with a finished artwork and its permission panel.
    dm_ = &scene().CreateObject("Paint").AddComponent<tintora::DrawManager>();
    // The save that "Yes" starts takes its picture from the paint screen, so an artwork must be
    // there before the window is answered.
    tintora::DrawManagerTestAccess::SetShareTexture(*dm_, Artwork());
    dm_->PermessionPanel = &scene().CreateObject("PermessionPanel");
    Step(1);
  }

  void Show() {
    panel_->SetActive(true);
    Step(1);
  }
  void Hide() {
    panel_->SetActive(false);
    Step(1);
  }
  // Every rationale window in the scene, shown or not.
  std::vector<PermissionsRationaleDialog*> Windows() {
    // Objects already marked for destruction are left out, because they can stay in the scene
    // until the frame ends and would make one window look like two.
    std::vector<PermissionsRationaleDialog*> all;
    for (std::size_t i = 0; i < scene().rootCount(); ++i)
      for (auto* w : scene().root(i)->GetComponentsInChildren<PermissionsRationaleDialog>(true))
        if (!w->object().destroying()) all.push_back(w);
    return all;
  }
  // The middle of one of the window's buttons on the 540x960 screen.
  platform::Vec2 ButtonCentre(int item) {
    // A button's rectangle is relative to its window, so both offsets are added. "Yes" lies at x =
    // 120 + 190 + 50 = 360 and y = 430 + 70 + 10 = 510 from the top, which FromTop turns into 960
    // - 510 = 450.
    const platform::PlacedModalDesc d = PermissionsRationaleDialog::Layout({540, 960});
    const platform::Rect& b = d.items[item].rect;
    return FromTop(d.rect.x + b.x + b.width / 2, d.rect.y + b.y + b.height / 2);
  }
  const std::vector<std::string>& requests() { return permissions().requests; }

  platform::SceneObject* panel_ = nullptr;
  SDStorageTest* check_ = nullptr;
  tintora::DrawManager* dm_ = nullptr;
};

TEST(RationaleLayout, TheWindowIsCentredWithThePartsWhereTheyBelong) {
  // The odd size checks the rounding: 541 / 2 gives 270, less 150 is 120, and 961 / 2 gives 480,
  // less 50 is 430. Both screens therefore expect the same rectangle.
  for (const platform::Vec2i screen : {platform::Vec2i{540, 960}, platform::Vec2i{541, 961}}) {
    const platform::PlacedModalDesc d = PermissionsRationaleDialog::Layout(screen);
    EXPECT_EQ(d.title, "Permissions Request Dialog");
    EXPECT_EQ(d.rect, (platform::Rect{120, 430, 300, 100})) << "half the screen rounded down, less half the window";
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].text, "Please let me use the External (SDCard).So i can save the image");
    EXPECT_EQ(d.items[0].rect, (platform::Rect{10, 20, 280, 50}));
    EXPECT_EQ(d.items[PermissionsRationaleDialog::kNoItem].text, "No");
    EXPECT_EQ(d.items[PermissionsRationaleDialog::kNoItem].rect, (platform::Rect{10, 70, 100, 20}));
    EXPECT_EQ(d.items[PermissionsRationaleDialog::kYesItem].text, "Yes");
    EXPECT_EQ(d.items[PermissionsRationaleDialog::kYesItem].rect, (platform::Rect{190, 70, 100, 20}));
  }
}

TEST_F(StoragePrompt, WithThePermissionTheCheckHidesItselfAtOnceAndAsksNothing) {
  permissions().granted = {ShareManager::kStoragePermission};
  Show();
  EXPECT_FALSE(check_->object().activeSelf());
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(check_->object().childCount(), 0u);
  EXPECT_TRUE(Windows().empty());
}

TEST_F(StoragePrompt, EachShowingWithoutThePermissionAsksOnceAndHasOneWindowHoweverManyPasses) {
  Show();
  EXPECT_EQ(requests().size(), 1u);
  // Ten passes without an answer must neither add a second window nor replace the first.
  Step(10);
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Windows()[0]->object().parent(), &check_->object());
  EXPECT_TRUE(Windows()[0]->windowOpen);
  Hide();
  Show();
  EXPECT_EQ(requests().size(), 2u);
  Step(10);
  EXPECT_EQ(Windows().size(), 1u) << "the earlier showing's window went when this one came";
  EXPECT_EQ(check_->dialog.Get(), &Windows()[0]->object());
}

TEST_F(StoragePrompt, AGrantInTheSystemDialogRemovesTheWindowOnTheNextPass) {
  Show();
  Step(3);
  ASSERT_EQ(Windows().size(), 1u);
  // The permission is put in directly, as if the user had allowed it, so the change must be
  // noticed by the check's own pass and not through an answer to a request.
  permissions().granted.insert(ShareManager::kStoragePermission);
  Step(1);
  EXPECT_TRUE(Windows().empty());
  EXPECT_FALSE(check_->dialog);
  EXPECT_TRUE(gallery().added.empty()) << "a grant alone saves nothing";
}

TEST_F(StoragePrompt, YesAsksAgainClosesTheWindowAndStartsOneSave) {
  permissions().answers = {false, true};  // refused at the showing, allowed after "Yes"
  Show();
  Step(3);
  Tap(ButtonCentre(PermissionsRationaleDialog::kNoItem));
  EXPECT_EQ(requests().size(), 1u) << "\"No\" does nothing of its own";
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_TRUE(Windows()[0]->windowOpen);
  EXPECT_FALSE(dm_->PermessionPanel->activeSelf()) << "every pass hides the permission panel";

  Tap(ButtonCentre(PermissionsRationaleDialog::kYesItem));
  EXPECT_EQ(requests().size(), 2u);
  // Twelve frames are 0.75 s, enough for the save's half-second wait and its toast.
  Step(12);
  EXPECT_TRUE(Windows().empty()) << "granted: the window's object is gone";
  EXPECT_EQ(gallery().added.size(), 1u) << "one save";
  EXPECT_EQ(FilesIn(myArt()), std::vector<std::string>{"My Art 03-07-09_05-03-24.png"});
  EXPECT_EQ(gallery().toasts, std::vector<std::string>{"Image Saved"});
}

TEST_F(StoragePrompt, YesRefusedAgainClosesTheWindowAndTheSaveOnlyAsksOnceMore) {
  // One refusal for each request expected below. The third comes from the save itself, which asks
  // when the permission is missing and then writes nothing.
  permissions().answers = {false, false, false};
  Show();
  Step(3);
  Tap(ButtonCentre(PermissionsRationaleDialog::kYesItem));
  Step(12);
  EXPECT_EQ(requests().size(), 3u) << "the showing, \"Yes\", and the save";
  // A refusal leaves the window's object in place and only closes it, whereas a grant removes the
  // object.
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_FALSE(Windows()[0]->windowOpen) << "closed, and not opened again on later passes";
  EXPECT_TRUE(gallery().added.empty());
  EXPECT_TRUE(FilesIn(myArt()).empty());
}

}  // namespace
