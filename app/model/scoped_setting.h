// A setting of the run changed for one scope and put back on every way out
// of it, an exception of the PDF layer included: the default unit during one
// attribute evaluation, the number precision during one `value` or `var`.
#pragma once

template <typename T>
class tq_scoped_setting {
 public:
  // Keeps the current value of `*field`, restored when the scope ends.
  explicit tq_scoped_setting(T *field) : field_(field), saved_(*field) {}
  // The same, and sets `*field` to `value` meanwhile.
  tq_scoped_setting(T *field, T value) : tq_scoped_setting(field) { *field = value; }
  ~tq_scoped_setting() { *field_ = saved_; }
  tq_scoped_setting(const tq_scoped_setting &) = delete;
  tq_scoped_setting &operator=(const tq_scoped_setting &) = delete;

 private:
  T *field_;
  T saved_;
};
