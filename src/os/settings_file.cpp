// settings file helpers
