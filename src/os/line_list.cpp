// line list helpers
