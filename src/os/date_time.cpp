// date time helpers
