// Part of the node build's furrow_node.js: the program sees the process's environment, as the
// native one does (FURROW_SCENES, XDG_DATA_HOME, HOME).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
