// files helpers
