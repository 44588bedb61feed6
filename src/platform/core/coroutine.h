// C++20 coroutines' library names. The web build's standard library (the
// libc++ of Debian's Emscripten) still has them only in
// <experimental/coroutine>; there they are brought into std under their
// C++20 names, which the compiler accepts as well.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
