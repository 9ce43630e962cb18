// path helpers
