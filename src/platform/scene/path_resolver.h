// Internal to the loader: finds a node of a tree by a path of names, the
// same way for the object descriptions of a file and for built scene objects.
// "A/B" starts at the roots; ".", "./B" and "../B" start at `from`. A name
// that two siblings share is ambiguous and fails rather than picking one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::scene_detail {

// `children(n)` gives a node's children (a vector of pointers or
// unique_ptrs), `parent(n)` its parent, `name(n)` its name, and
// `pathOf(n)` its path for messages.
template <class Node, class Children, class Parent, class Name, class PathOf>
Node* ResolvePath(const std::vector<Node*>& roots, Node* from, std::string_view path, std::string& error,
                  Children children, Parent parent, Name name, PathOf pathOf) {
  Node* at = nullptr;
  bool atRoots = true;
  std::size_t start = 0;
  const bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
  if (relative) {
    if (!from) {
      error = "a relative path needs an object to start from";
      return nullptr;
    }
    at = from;
    atRoots = false;
  }
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) {
      error = "empty name in path";
      return nullptr;
    }
    if (relative && part == ".") {
      if (atRoots) {
        error = "\".\" names no object at the top";
        return nullptr;
      }
      continue;
    }
    if (relative && part == "..") {
      if (atRoots) {
        error = "\"..\" goes above the roots";
        return nullptr;
      }
      at = parent(at);
      atRoots = at == nullptr;  // above a root: the roots themselves
      continue;
    }
    Node* found = nullptr;
    int matches = 0;
    auto visit = [&](Node* n) {
      if (name(n) == part) {
        if (!found) found = n;
        ++matches;
      }
    };
    if (atRoots) for (Node* r : roots) visit(r);
    else for (const auto& c : children(at)) visit(&*c);
    const std::string where = atRoots ? std::string("at the top") : "under \"" + pathOf(at) + "\"";
    if (!found) {
      error = "no object \"" + std::string(part) + "\" " + where;
      return nullptr;
    }
    if (matches > 1) {
      error = "ambiguous: " + std::to_string(matches) + " objects named \"" + std::string(part) + "\" " + where;
      return nullptr;
    }
    at = found;
    atRoots = false;
  }
  if (!at) error = "the path ends above the roots";
  return at;
}

}  // namespace platform::scene_detail
