#include "painting/animated_button.h"

#include "catalogue/records/selection.h"
#include "painting/paint_controls.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::Animator;
using platform::PointerEventData;

void AnimatedButton::Started() {
  m_animator = platform::Handle<Animator>(object().GetComponent<Animator>());
  if (Animator* a = m_animator.Get(); a && Idle) a->SetBool("Idle", true);
}

void AnimatedButton::Enabled() {
  // On the first enabling the animator is not looked up yet; Started covers it.
  if (Animator* a = m_animator.Get(); a && Idle) a->SetBool("Idle", true);
}

void AnimatedButton::Disabled() { object().transform.localScale = {1, 1, 1}; }

void AnimatedButton::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  if (interactable) Press();
}

void AnimatedButton::Press() {
  if (!isActiveAndEnabled()) return;
  ShowTapEffect();
  if (!DisableSound && SoundManager::instance)
    SoundManager::instance->PlaySfx(isCloseButton ? SoundManager::Sound::Close : SoundManager::Sound::Click);
  CallAnimation();
  Invoke("InvokeOnClickAction", kClickDelay, [this] { InvokeOnClickAction(); });
}

void AnimatedButton::CallAnimation() {
  // The paint panel shows the current tool before its buttons have started.
  if (!m_animator) m_animator = platform::Handle<Animator>(object().GetComponent<Animator>());
  Animator* animator = m_animator.Get();
  if (!animator) return;
  // Only a tool button changes which tool looks selected: undo, trash, the
  // size presets, the zoom buttons and every other button leave the
  // current tool's look alone.
  if (PaintControls* controls = PaintControls::current; controls && controls->IsToolButton(object())) {
    controls->DisableAllAnimation();
    // This button is the one left selected: the "Normal" just sent to every
    // tool button must not reach it after its own press.
    animator->ResetTrigger("Normal");
  }
  animator->SetTrigger("Pressed");
  if (selectable) animator->SetTrigger("Selected");
}

void AnimatedButton::InvokeOnClickAction() { m_OnClick.Invoke(); }

void AnimatedButton::SetUsable(bool usable) {
  interactable = usable;
  for (platform::Image* image : object().GetComponentsInChildren<platform::Image>(true))
    if (image->sharedMaterial())
      if (platform::Material* m = image->materialInstance()) m->SetFloat("_EffectAmount", usable ? 0.f : 1.f);
}

}  // namespace tintora
