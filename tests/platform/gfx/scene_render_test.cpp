// Meshes, mesh colliders and ray casts, orthographic cameras and the
// Render phase (cameras by depth, then overlays).
#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_collider.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/gfx/physics.h"
#include "support/engine_fixture.h"

namespace {

using namespace gfx_test;
using platform::Camera;
using platform::RenderTarget;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

class SceneRenderTest : public testing_support::GlEngineTest {
 protected:
  // The main camera as the paint panel has it: on the z axis, looking along +z.
  Camera& MakeCamera(Vec3 at, float size) {
    SceneObject& o = scene().CreateObject("Camera");
    o.transform.localPosition = at;
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    return c;
  }
  // The paint quad: the corners of the camera's output moved into the plane z = 0.01,
  // uv (0,0) bottom-left to (1,1) top-right.
  SceneObject& MakeQuad(const Camera& cam, int layer = 0) {
    SceneObject& o = scene().CreateObject("Quad");
    o.layer = layer;
    auto& r = o.AddComponent<platform::MeshRenderer>();
    platform::Mesh& m = r.EnsureMesh();
    const float ws = static_cast<float>(cam.pixelSize().x), hs = static_cast<float>(cam.pixelSize().y);
    std::vector<Vec3> v;
    for (Vec2 s : {Vec2{0, 0}, Vec2{0, hs}, Vec2{ws, hs}, Vec2{ws, 0}})
      v.push_back(cam.ScreenToWorldPoint({s.x, s.y, 0.01f - cam.position().z}));
    m.SetVertices(v);
    m.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2, 0, 2, 3}));
    m.RecalculateNormals();
    m.RecalculateBounds();
    m.SetTangents(std::vector<platform::Vec4>(4, {1, 0, 0, -1}));
    o.AddComponent<platform::MeshCollider>();
    return o;
  }
  std::unique_ptr<platform::Material> Flat(platform::Color c) {
    auto m = platform::Material::FromSource(
        "flat.shader",
        "#pass\n#vertex\nin vec3 a_position;\nuniform mat4 u_MVP;\n"
        "void main() { gl_Position = u_MVP * vec4(a_position, 1.0); }\n"
        "#fragment\nuniform vec4 _Color;\nout vec4 o;\nvoid main() { o = _Color; }\n");
    m->SetColor("_Color", c);
    return m;
  }
};

TEST_F(SceneRenderTest, CameraConversionsAtKnownPoints) {
  Camera& cam = MakeCamera({3, 4, -10}, 5);  // 64x64 screen: 10x10 world units
  struct Case { Vec3 screen, world; };
  for (const Case c : {Case{{0, 0, 10}, {-2, -1, 0}}, Case{{32, 32, 10.01f}, {3, 4, 0.01f}},
                       Case{{64, 64, 1}, {8, 9, -9}}, Case{{16, 48, 0}, {0.5f, 6.5f, -10}}}) {
    const Vec3 w = cam.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    EXPECT_NEAR(w.z, c.world.z, 1e-4);
    const Vec3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
  }
  // A wide target doubles the width in view.
  auto rt = RenderTarget::Create({.width = 128, .height = 64});
  cam.targetTexture = rt.get();
  EXPECT_FLOAT_EQ(cam.aspect(), 2);
  EXPECT_NEAR(cam.ScreenToWorldPoint({0, 0, 0}).x, 3 - 10, 1e-4);
  const platform::Ray ray = cam.ScreenPointToRay({128, 32});
  EXPECT_NEAR(ray.origin.x, 13, 1e-4);
  EXPECT_NEAR(ray.origin.z, -10 + cam.nearClipPlane, 1e-4);
  EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
  cam.targetTexture = nullptr;
}

TEST_F(SceneRenderTest, RaycastReportsTextureCoordinatesOfTheQuad) {
  Camera& cam = MakeCamera({0, 0, -10}, 5);
  SceneObject& quad = MakeQuad(cam, 2);
  struct Case { Vec2 screen, uv; };
  for (const Case c : {Case{{0, 0}, {0, 0}}, Case{{64, 64}, {1, 1}}, Case{{16, 48}, {0.25f, 0.75f}},
                       Case{{63, 1}, {63.f / 64, 1.f / 64}}}) {
    auto hit = platform::Physics::Raycast(cam.ScreenPointToRay(c.screen), 100, 1u << 2);
    ASSERT_TRUE(hit) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(hit->textureCoord.x, c.uv.x, 1e-4);
    EXPECT_NEAR(hit->textureCoord.y, c.uv.y, 1e-4);
    EXPECT_NEAR(hit->point.z, 0.01f, 1e-4);
    EXPECT_EQ(hit->collider, quad.GetComponent<platform::MeshCollider>());
  }
  const auto centre = cam.ScreenPointToRay({32, 32});
  EXPECT_FALSE(platform::Physics::Raycast(cam.ScreenPointToRay({65, 32})));  // off the quad
  EXPECT_FALSE(platform::Physics::Raycast(centre, 100, ~(1u << 2)));          // layer not in the mask
  EXPECT_FALSE(platform::Physics::Raycast(centre, 5));                       // too far
  // Squashed to half height about its centre: the middle still reads (0.5, 0.5),
  // and a point a quarter up the screen now misses.
  quad.transform.localScale = {1, 0.5f, 1};
  auto mid = platform::Physics::Raycast(centre);
  ASSERT_TRUE(mid);
  EXPECT_NEAR(mid->textureCoord.y, 0.5f, 1e-4);
  EXPECT_FALSE(platform::Physics::Raycast(cam.ScreenPointToRay({32, 8})));
  quad.SetActive(false);
  EXPECT_FALSE(platform::Physics::Raycast(centre));
}

TEST_F(SceneRenderTest, MeshRecomputesBoundsNormalsAndTangents) {
  Camera& cam = MakeCamera({0, 0, -10}, 5);
  platform::Mesh& m = *MakeQuad(cam).GetComponent<platform::MeshRenderer>()->mesh();
  EXPECT_NEAR(m.bounds().center.z, 0.01f, 1e-5);
  EXPECT_NEAR(m.bounds().size.x, 10, 1e-4);
  EXPECT_NEAR(m.bounds().size.y, 10, 1e-4);
  for (Vec3 n : m.normals()) EXPECT_NEAR(std::abs(n.z), 1, 1e-5);
  m.RecalculateTangents();
  for (platform::Vec4 t : m.tangents()) {
    EXPECT_NEAR(t.x, 1, 1e-5);
    EXPECT_NEAR(std::abs(t.w), 1, 1e-5);
  }
  EXPECT_FALSE(m.SetTriangles({0, 1, 7}));
  EXPECT_FALSE(m.SetTriangles({0, 1}));
  EXPECT_EQ(m.triangles().size(), 6u);
}

// Cameras render by depth each frame: the later one (higher depth, no
// clear) draws over the earlier; culling layers choose what each sees.
TEST_F(SceneRenderTest, CamerasRenderByDepthWithTheirLayersIntoTheirTargets) {
  auto rt = RenderTarget::Create({.width = 4, .height = 4});
  Camera& back = MakeCamera({0, 0, -10}, 2);
  back.targetTexture = rt.get();
  back.depth = 0;
  back.cullingMask = 1u << 1;
  back.backgroundColor = {0, 0, 1, 1};
  Camera& front = MakeCamera({0, 0, -10}, 4);  // twice the view: the same quad looks half as big
  front.targetTexture = rt.get();
  front.depth = 1;
  front.clearFlags = platform::CameraClearFlags::Nothing;
  front.cullingMask = 1u << 2;

  auto red = Flat({1, 0, 0, 1}), green = Flat({0, 1, 0, 1});
  SceneObject& a = MakeQuad(back, 1);  // fills the back camera's view
  a.GetComponent<platform::MeshRenderer>()->material = red.get();
  SceneObject& b = MakeQuad(back, 2);
  b.GetComponent<platform::MeshRenderer>()->material = green.get();
  Frames(1);
  EXPECT_EQ(Show(ReadBack(*rt), 4, 4), Show(Grid({"RRRR", "RGGR", "RGGR", "RRRR"}), 4, 4));

  // On demand, even while disabled; layer 1 culled away leaves the clear.
  back.SetEnabled(false);
  back.cullingMask = 0;
  back.Render();
  EXPECT_EQ(ReadBack(*rt), std::vector<Color32>(16, B));
}

TEST_F(SceneRenderTest, OverlaysRunAfterTheCamerasInOrder) {
  auto rt = RenderTarget::Create({.width = 2, .height = 2});
  Camera& cam = MakeCamera({0, 0, -10}, 1);
  cam.targetTexture = rt.get();
  std::vector<std::string> calls;
  const auto late = platform::Graphics::AddOverlay(10, [&] { calls.push_back("late"); });
  platform::Graphics::AddOverlay(-5, [&] {
    calls.push_back(RenderTarget::Active() == nullptr ? "early on screen" : "early elsewhere");
  });
  platform::Graphics::AddOverlay(0, [&] { calls.push_back(ReadBack(*rt)[0] == K ? "after camera" : "before camera"); });
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"early on screen", "after camera", "late"}));
  platform::Graphics::RemoveOverlay(late);
  calls.clear();
  Frames(1);
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
