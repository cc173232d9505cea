#pragma once

#include <QObject>
#include <utility>

namespace cross {

// Core objects that a window works on but does not own (a send list, a
// program model, a link), kept alive exactly as long as a window built for
// a screenshot or a test: build the holder first, the window over its
// value, then hand the holder to the window with keepWith().
template <typename T> class Kept : public QObject {
  public:
    template <typename... Args>
    explicit Kept(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;

    // The holder becomes a child of `window` and dies with it.
    T& keepWith(QObject* window) {
        setParent(window);
        return value;
    }
};

} // namespace cross
